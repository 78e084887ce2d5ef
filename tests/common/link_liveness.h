#pragma once
#include "link/request_loop.h"
#include <gtest/gtest.h>

// The link was never found idle with its port open (no request on the line, no timer to move it on) at the end of
// any event it handled: a breach would have been resumed and logged, and is a fault all the same.
inline void Expect_Link_Never_Idle(const Request_Loop& loop)
{
    EXPECT_EQ(loop.Liveness_Breaches(), 0)
        << "the link was left idle with its port open, first " << loop.First_Liveness_Breach().toStdString();
}
