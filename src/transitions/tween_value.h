// The easing function shared by the effects and the transition effect: a
// frame counter turned into an eased value between two numbers.
#pragma once

// frame of total (total < 1 counts as 1) mapped onto from..to. mode % 100 % 15
// picks the progress curve, (mode % 100) / 15 the easing (2 squared, 4 square
// root, 5 cosine) and modes of 100 and above run from `to` back to `from`.
// period is the length of the curve's first part or of its cycle.
int TweenValue(int frame, int total, int from, int to, int period, int mode);
