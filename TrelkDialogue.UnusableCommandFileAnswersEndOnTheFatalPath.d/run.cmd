a.log
