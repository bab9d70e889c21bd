10 ' Printed text of only a line end: one empty PRINT
20 ' end: Ok
30 PRINT
