10 ' Coordinates past the screen: lines, boxes and circles clipped at its edges; then a PUT that does not fit
20 ' end: Illegal function call in 80
30 SCREEN 7
40 LINE (-50, -50)-(400, 300), 10: LINE (-20, 150)-(350, 180), 12, BF
50 LINE (300, -10)-(340, 20), 14, B: CIRCLE (330, 100), 25, 11
60 DIM A%(20): LINE (0, 0)-(7, 7), 9, BF: GET (0, 0)-(7, 7), A%
70 PUT (312, 100), A%
80 PUT (313, 100), A%
