protein.log
