#pragma once

// The three programs share one core; where their copies of a module behave
// differently, the module takes the program variant.
enum class Program_Variant { ViretoGAS, Sorvik, Zendar };
