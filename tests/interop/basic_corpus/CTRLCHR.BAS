10 ' The bytes below 32 printed: the stream shows CHR$(1) as a picture, the runner as the byte
20 ' end: Ok
30 PRINT CHR$(1); CHR$(2); "A"; CHR$(3)
40 PRINT CHR$(4); CHR$(127)
