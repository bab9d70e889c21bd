10 ' Division by zero, real and integer: BASIC writes the message, gives the largest number and goes on
20 ' end: Ok
30 A = 0: B% = 0
40 PRINT 5 / A
50 PRINT -5 \ B%
60 PRINT 0 / 0; "after"
70 END
