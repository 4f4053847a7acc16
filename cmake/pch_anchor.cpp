// Defines one zero-initialised global integer, giving this translation unit a symbol.
int vq_pch_anchor = 0;
