-- The data dictionary in which FORMLINK's designer keeps its designs:
-- five tables that the designer finds by their numbers in ZnlSeedN (501
-- panels, 502 their fields, 503 forms, 504 the panels of a form, 505 the
-- links of a form), and Znl_Count with the last id given out for the panel
-- and the form table. The designer writes "Znl_Count" and "znl_count";
-- the names here are unquoted, which both engines read without regard to
-- case (PostgreSQL folds them to lower case).

CREATE TABLE znl_forms (
    PFormID   integer     NOT NULL PRIMARY KEY,
    PFormName varchar(80)
);

CREATE TABLE znl_panels (
    PanelID   integer     NOT NULL PRIMARY KEY,
    PanelName varchar(80),
    SQLTable  varchar(80),
    PFormID   integer
);

-- Length holds a field's precision and Precision its length: the designer
-- writes them so and reads them back so.
CREATE TABLE znl_fields (
    FieldName  varchar(80),
    PanelID    integer,
    FieldType  integer,
    Length     integer,
    Precision  integer,
    Scale      integer,
    PrimaryKey integer,
    ShowField  integer,
    Item       integer,
    Repeat     integer,
    Sequence   integer
);

CREATE TABLE znl_formpanels (
    PanelID    integer,
    PFormID    integer,
    Orders     integer,
    PanelType  integer,
    DestID     integer,
    PanelPosX1 integer,
    PanelPosY1 integer,
    PanelPosX2 integer,
    PanelPosY2 integer,
    Sequence   integer
);

CREATE TABLE znl_links (
    PFormID    integer,
    PanelSrcID integer,
    PanelDesID integer,
    Key1       varchar(80),
    Key2       varchar(80),
    Item1      varchar(255),
    Item2      varchar(255),
    Relation   integer,
    drawflag   integer,
    Label      varchar(80),
    Sequence   integer
);

CREATE TABLE ZnlSeedN (
    Number     integer     NOT NULL PRIMARY KEY,
    SQLTblName varchar(30) NOT NULL
);

CREATE TABLE Znl_Count (
    SQLTable varchar(30) NOT NULL PRIMARY KEY,
    CountNum integer     NOT NULL
);

INSERT INTO ZnlSeedN (Number, SQLTblName) VALUES
    (501, 'znl_panels'),
    (502, 'znl_fields'),
    (503, 'znl_forms'),
    (504, 'znl_formpanels'),
    (505, 'znl_links');

INSERT INTO Znl_Count (SQLTable, CountNum) VALUES
    ('znl_panels', 0),
    ('znl_forms', 0);
