10 ' IF/THEN/ELSE on one line: statements, line numbers and nested IFs
20 ' end: Ok
30 FOR I = 1 TO 6
40 IF I MOD 2 = 0 THEN PRINT "even"; ELSE PRINT "odd";
50 IF I > 4 THEN 70
60 IF I = 1 THEN PRINT " one" ELSE IF I = 2 THEN PRINT " two" ELSE PRINT " many"
70 IF I = 6 THEN PRINT " six": GOTO 90
80 NEXT I
90 PRINT "out"; I
100 IF 0 THEN PRINT "never"
110 IF "A" < "B" THEN PRINT "strings compare"
120 END
