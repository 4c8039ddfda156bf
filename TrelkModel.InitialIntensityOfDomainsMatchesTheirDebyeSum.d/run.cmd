p.log
1
4 13
protein.dat
1
1.0
dom1.alm
dom2.alm
