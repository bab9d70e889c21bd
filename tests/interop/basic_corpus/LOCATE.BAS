10 ' LOCATE and COLOR on a graphics screen: coloured text at chosen rows and columns over a drawing
20 ' end: Ok
30 SCREEN 7
40 LINE (0, 100)-(319, 199), 1, BF
50 COLOR 14: LOCATE 2, 5: PRINT "SCORE"
60 COLOR 10: LOCATE 2, 20: PRINT 1250
70 FOR I = 1 TO 6: COLOR I + 8: LOCATE 5 + I, I * 3: PRINT "*";: NEXT I
80 COLOR 15: LOCATE 25, 1: PRINT "bottom";
90 LOCATE 10, 36: PRINT "wrapping here"
100 END
