#pragma once

// GDI+ for the whole process: started by the first canvas or text
// measurement, ended when the program exits.
void EnsureGdiplusStarted();
