10 ' PRINT with ; and , and the forms of numbers: integers, singles, doubles, exponents, negatives
20 ' end: Ok
30 PRINT 1; -1; 0; 32767; -32768
40 PRINT 1.5, -2.25, 1E+10, 1E-10
50 PRINT 1 / 3; 2 / 3; 100000; 1000000; 10000000
60 PRINT 123456789; .1; -.5; 1.23456789#
70 PRINT "A", "B", "C", "D", "E", "F"
80 PRINT "no end";
90 PRINT " joined"
100 PRINT 1#/3; 2^0.5; 7 \ 2; -7 \ 2; 7 MOD 3; -7 MOD 3
110 PRINT
120 PRINT , "second zone"
130 END
