FORMLINK.CMD: the table file of each server kind, which holds the
statement that lists the tables of a data server of that kind.
Kind 1, SQLite:
$ SQLITE.TBL
Kind 2 has no listing statement:
$ NOLIST.TBL
Kind 3, PostgreSQL:
$ PGSQL.TBL
