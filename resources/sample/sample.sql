-- The sample database: departments, their employees, customers and the
-- orders the employees took. The script runs unchanged on SQLite and on
-- PostgreSQL, so it keeps to the SQL both engines read alike: no engine's
-- own types, dates written as 'YYYY-MM-DD' texts, rows of a table inserted
-- before the rows that refer to them.
--
-- The joins the query window proposes: emp-dept on deptno, orders-emp on
-- empno, orders-customer on custno, and emp-emp on mgr = empno. `name` is
-- a column of both emp and customer, which are not related.

CREATE TABLE dept (
    deptno   integer     NOT NULL PRIMARY KEY,
    dname    varchar(80) NOT NULL,
    loc      varchar(80),
    code     char(4)
);

CREATE TABLE emp (
    empno    integer      NOT NULL PRIMARY KEY,
    name     varchar(80)  NOT NULL,
    job      char(10),
    mgr      integer      REFERENCES emp (empno),
    hiredate date,
    sal      numeric(7,2),
    comm     numeric(7,2),
    deptno   integer      NOT NULL REFERENCES dept (deptno)
);

CREATE TABLE customer (
    custno   integer      NOT NULL PRIMARY KEY,
    name     varchar(80)  NOT NULL,
    city     varchar(80),
    country  char(2),
    phone    varchar(20),
    since    date
);

CREATE TABLE orders (
    orderno   integer       NOT NULL PRIMARY KEY,
    custno    integer       NOT NULL REFERENCES customer (custno),
    empno     integer       NOT NULL REFERENCES emp (empno),
    orderdate date          NOT NULL,
    amount    numeric(10,2) NOT NULL,
    shipped   date,
    note      varchar(80)
);

CREATE INDEX emp_deptno ON emp (deptno);

-- Each employee with the name and place of the department.
CREATE VIEW emp_dept AS
    SELECT emp.empno, emp.name, emp.job, emp.sal, dept.dname, dept.loc
    FROM emp, dept
    WHERE emp.deptno = dept.deptno;

INSERT INTO dept (deptno, dname, loc, code) VALUES
    (10, 'Accounting', 'New York', 'ACC'),
    (20, 'Research', 'Dallas', 'RES'),
    (30, 'Sales', 'Chicago', 'SAL'),
    (40, 'Operations', 'Boston', 'OPS'),
    (50, 'Export', NULL, NULL);

-- The president first: every other employee has a manager above.
INSERT INTO emp (empno, name, job, mgr, hiredate, sal, comm, deptno) VALUES
    (7839, 'King', 'PRESIDENT', NULL, '1981-11-17', 5000, NULL, 10);
INSERT INTO emp (empno, name, job, mgr, hiredate, sal, comm, deptno) VALUES
    (7566, 'Jones', 'MANAGER', 7839, '1981-04-02', 2975, NULL, 20),
    (7698, 'Blake', 'MANAGER', 7839, '1981-05-01', 2850, NULL, 30),
    (7782, 'Clark', 'MANAGER', 7839, '1981-06-09', 2450, NULL, 10);
INSERT INTO emp (empno, name, job, mgr, hiredate, sal, comm, deptno) VALUES
    (7788, 'Scott', 'ANALYST', 7566, '1987-04-19', 3000, NULL, 20),
    (7902, 'Ford', 'ANALYST', 7566, '1981-12-03', 3000, NULL, 20),
    (7369, 'Smith', 'CLERK', 7902, '1980-12-17', 800, NULL, 20),
    (7876, 'Adams', 'CLERK', 7788, '1987-05-23', 1100, NULL, 20),
    (7499, 'Allen', 'SALESMAN', 7698, '1981-02-20', 1600, 300, 30),
    (7521, 'Ward', 'SALESMAN', 7698, '1981-02-22', 1250, 500, 30),
    (7654, 'Martin', 'SALESMAN', 7698, '1981-09-28', 1250, 1400, 30),
    (7844, 'Turner', 'SALESMAN', 7698, '1981-09-08', 1500, 0, 30),
    (7900, 'James', 'CLERK', 7698, '1981-12-03', 950, NULL, 30),
    (7934, 'Miller', 'CLERK', 7782, '1982-01-23', 1300, NULL, 10),
    (8001, 'O''Brien', 'ANALYST', 7566, '2000-02-29', 2350.50, NULL, 20),
    (8002, 'Dupont', 'SALESMAN', 7698, '2004-09-01', 1875.25, 250.75, 30);

INSERT INTO customer (custno, name, city, country, phone, since) VALUES
    (100, 'Jupiter Tools', 'Lyon', 'FR', '04 78 00 11 22', '1995-03-15'),
    (101, 'Bellecour Bakery', 'Lyon', 'FR', NULL, '2001-06-30'),
    (102, 'Smith & Sons', 'Dallas', 'US', '214-555-0142', '1988-10-03'),
    (103, 'Northwind Traders', 'Boston', 'US', '617-555-0199', '1999-12-31'),
    (104, 'Maple Leaf Supplies', 'Toronto', 'CA', NULL, '2008-02-29'),
    (105, 'Rhine Office', 'Basel', 'CH', '061 555 77 00', NULL);

INSERT INTO orders (orderno, custno, empno, orderdate, amount, shipped, note) VALUES
    (5001, 100, 7499, '1996-01-10', 1250.00, '1996-01-12', NULL),
    (5002, 100, 7521, '1999-11-30', 310.40, '1999-12-02', 'Rush'),
    (5003, 101, 8002, '2004-10-05', 89.90, NULL, NULL),
    (5004, 102, 7654, '1989-03-01', 4500.00, '1989-03-09', 'Paid by cheque'),
    (5005, 103, 7844, '2000-02-29', 760.00, '2000-03-01', NULL),
    (5006, 103, 7499, '2001-07-14', 1999.99, '2001-07-20', NULL),
    (5007, 104, 8002, '2008-03-03', 42.50, '2008-03-04', 'Sample box'),
    (5008, 100, 7844, '2012-05-21', 15000.00, NULL, 'Two deliveries'),
    (5009, 102, 7698, '1995-08-08', 0.99, '1995-08-08', NULL),
    (5010, 105, 7521, '1998-04-01', 2200.00, '1998-04-15', NULL);
