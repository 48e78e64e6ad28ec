#pragma once
// The mouse wheel over a number, list or date box: the box takes it only
// while it has the focus; otherwise the wheel scrolls what holds the box (a
// page scrolling under the pointer changes no box it passes), and the wheel
// never gives a box the focus. One rule for every window of the program,
// installed once by the application and the form base.
void installBoxWheelRule();
