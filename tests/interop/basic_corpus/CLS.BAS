10 ' CLS clears a drawing and the text; what is drawn after it stays
20 ' end: Ok
30 SCREEN 7
40 LINE (0, 0)-(319, 199), 5, BF: PRINT "gone"
50 CLS
60 CIRCLE (160, 100), 40, 3: PRINT "stays"
70 END
