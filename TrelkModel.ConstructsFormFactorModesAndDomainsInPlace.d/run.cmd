p.log
2
1 30
protein.dat
1
1.0
5 16
protein.dat
7
0.5
dom1.alm
dom2.alm
