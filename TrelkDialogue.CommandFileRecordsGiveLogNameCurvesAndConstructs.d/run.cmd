multidomain.log
2
1 40
5,30
