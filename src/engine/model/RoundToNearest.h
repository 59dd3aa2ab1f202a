// Holds the floating-point rounding mode at round-to-nearest for its lifetime, so that number
// reading and writing give the same digits whatever mode a caller (or a plug-in) left behind.
#pragma once

#include <cfenv>

class RoundToNearest {
public:
    RoundToNearest() {
        previous_ = std::fegetround();
        if (previous_ < 0)
            return;
        if (previous_ == FE_TONEAREST) {
            ok_ = true;
            return;
        }
        ok_ = std::fesetround(FE_TONEAREST) == 0;
        changed_ = ok_;
    }
    ~RoundToNearest() {
        if (changed_)
            std::fesetround(previous_);
    }
    RoundToNearest(const RoundToNearest&) = delete;
    RoundToNearest& operator=(const RoundToNearest&) = delete;

    // False when the mode could not be read or set; the caller then gives up.
    bool Ok() const { return ok_; }

private:
    int previous_ = -1;
    bool ok_ = false;
    bool changed_ = false;
};
