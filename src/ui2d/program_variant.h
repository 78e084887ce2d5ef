#pragma once

// The three programs share the language layer, the English texts and the
// message window; where their copies behave differently the module takes the
// program as an option.
enum class Program_Variant { ViretoGAS, Sorvik, Zendar };
