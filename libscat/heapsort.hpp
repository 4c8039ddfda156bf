// Heapsort of a key array carrying one or two companion arrays along (Numerical Recipes' sort2,
// extended to three arrays). Ascending in A; ties end in no defined order; fewer than two
// elements leave the arrays as they are.
#pragma once

void SORT2(int N, double* A, double* B);
void SORT3(int N, double* A, double* B, double* C);
