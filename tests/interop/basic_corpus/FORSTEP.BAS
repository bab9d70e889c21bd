10 ' FOR with STEP up, down, by fractions and never entered; NEXT with and without names
20 ' end: Ok
30 FOR I = 1 TO 10 STEP 3: PRINT I;: NEXT I: PRINT
40 FOR I = 10 TO 1 STEP -4: PRINT I;: NEXT: PRINT
50 FOR X = 0 TO 1 STEP .25: PRINT X;: NEXT X: PRINT
60 FOR I = 5 TO 1: PRINT "never": NEXT I
70 PRINT "after"; I
80 FOR A = 1 TO 3: FOR B = A TO 3: PRINT A * 10 + B;: NEXT B, A: PRINT
90 FOR I% = 1 TO 3: NEXT I%: PRINT I%
100 END
