#pragma once
// Peak resident memory of the process so far, in MB (Linux; 0 elsewhere).
double peakMemoryMb();
