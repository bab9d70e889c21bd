10 ' DIM of integer, single, double and string arrays, two-dimensional too, filled and printed
20 ' end: Ok
30 DIM A%(10), B!(5), C#(3), N$(4), G(3, 4)
40 FOR I = 0 TO 10: A%(I) = I * I: NEXT I
50 FOR I = 0 TO 5: B!(I) = I / 4: NEXT I
60 C#(2) = 1# / 7: N$(0) = "ZERO": N$(4) = "FOUR"
70 FOR Y = 0 TO 4: FOR X = 0 TO 3: G(X, Y) = X * 10 + Y: NEXT X, Y
80 PRINT A%(10); B!(3); C#(2); N$(0); N$(4); G(3, 4); G(1, 2); A%(0); N$(1); "|"
90 Q(3) = 5: PRINT Q(3); Q(10)
100 END
