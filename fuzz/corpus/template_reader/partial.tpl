-[,1
-Lib:,S
ID=1,2,12
LIB=1,20,2
NAME=2,1,14
