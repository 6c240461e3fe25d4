qm_add_test(tst_printft SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_printft.cpp LIBS print)
qm_add_test(tst_prelpr SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_prelpr.cpp LIBS print)
