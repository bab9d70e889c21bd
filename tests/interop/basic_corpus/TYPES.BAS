10 ' A number put into a string variable on purpose: Type mismatch
20 ' end: Type mismatch in 50
30 A$ = "ten": B = 10
40 PRINT A$; B
50 A$ = B
