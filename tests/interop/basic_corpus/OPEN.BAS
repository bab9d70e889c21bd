10 ' OPEN a file is refused here: a program cannot write anything
20 ' refused: Illegal function call in 40
30 SCREEN 7: LINE (10, 10)-(50, 50), 2, BF: PRINT "opening"
40 OPEN "SCORES.TXT" FOR OUTPUT AS #1
50 END
