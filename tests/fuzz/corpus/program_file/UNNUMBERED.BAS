Rem The Tessaro Version 2.0

defint a-z:screen  7

dim image0( 1)
for i = 0 to  1:read image0(i):next
put(0, 0),image0

Rem Image size :  10 x  10
data 12,12