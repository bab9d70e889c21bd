10 ' PUT with PRESET shows the inverse of a block, beside PSET, XOR, AND and OR of the same block
20 ' end: Ok
30 SCREEN 7
40 DIM A%(50)
50 LINE (0, 0)-(7, 7), 9, BF: LINE (0, 0)-(7, 7), 3: PSET (7, 0), 14
60 GET (0, 0)-(7, 7), A%
70 LINE (0, 20)-(319, 60), 6, BF
80 PUT (10, 30), A%, PSET: PUT (30, 30), A%, PRESET: PUT (50, 30), A%, XOR
90 PUT (70, 30), A%, AND: PUT (90, 30), A%, OR: PUT (110, 30), A%
100 PUT (110, 30), A%
110 END
