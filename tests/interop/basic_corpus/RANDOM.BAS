10 ' RND after RANDOMIZE with a seed: the same numbers and the same scattered stars every run
20 ' end: Ok
30 RANDOMIZE 42
40 SCREEN 7
50 FOR I = 1 TO 200: PSET (INT(RND * 320), INT(RND * 200)), INT(RND * 15) + 1: NEXT I
60 LOCATE 1, 1: PRINT INT(RND * 1000); INT(RND * 1000)
70 RANDOMIZE 7: A = RND: RANDOMIZE 7: B = RND: PRINT A = B
80 PRINT RND(0) = B
90 END
