 TARVSTD.TPL: the standard template, CIS file libraries, 1991 layout and later.
 Lines that begin with a blank are comments.

 An entry begins with two header lines (columns counted from 1):

          1         2         3         4         5         6
 123456789012345678901234567890123456789012345678901234567890123456
 [71234,567]    Lib:12
 TOOLS.ZIP/Bin   Bytes:  34567, Count:  123, 07-Feb-93(15-Feb-93)

 Entry markers: "[" in column 1, and "Lib:" anywhere in the same line.
-[,1
-Lib:,S

 Field locations: KEY=header line,column,width
ID=1,2,12
LIB=1,20,2
NAME=2,1,14
BYTES=2,23,7
COUNT=2,38,5
DATE=2,45,20
