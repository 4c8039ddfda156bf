dom1.log
1
1 30
protein.dat
1
1
dom1.alm
dom2.alm
20.0
