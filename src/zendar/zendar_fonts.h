#pragma once
#include <vector>

// The windows whose controls take the language's font when it changes (the others take it when they are next
// activated), each with the controls in the order they get it. A window that is not itself listed keeps its font.
struct Zendar_Font_Window {
    const char* Window = "";
    bool Window_Itself = true;
    std::vector<const char*> Controls;
};
const std::vector<Zendar_Font_Window>& Zendar_Font_Windows();
