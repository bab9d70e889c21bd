10 ' An array index past its DIM on purpose
20 ' end: Subscript out of range in 60
30 DIM P(5)
40 FOR I = 0 TO 5: P(I) = I * I: NEXT I
50 PRINT P(5)
60 P(6) = 1
