QUERYPAD.CMD: the data-source profile of each kind of SQL session. The n-th
dollar sign of this file names the profile of session kind n: kind 1 is
SQLite, kind 3 PostgreSQL; kind 2 has no profile here. Kind 9 needs none.
$SQLITE.PRF
$KIND2.PRF
$PGSQL.PRF
