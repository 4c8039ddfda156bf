protein.log
1
1 60
protein.dat
1
1.0
domain1.alm
domain2.alm
20.0
