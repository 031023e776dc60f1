#pragma once

// Ownership of what xraylib hands out: a crystal copy and an error report.
// For the physics sources only; no public header includes xraylib.
#include <xraylib.h>
// xraylib names its pi as a macro, which would replace the program's one
// value of pi, Geom::PI, wherever both are seen.
#undef PI
#undef TWOPI

#include <memory>
#include <string>

#include "model/physics/CrystalCell.h"

namespace Physics::Xrl {

// An error that xraylib reports through its last argument. The pointer must
// be null before every call (xraylib refuses to overwrite a report), so each
// call takes out() afresh, which frees the previous report.
class Error {
public:
    Error() = default;
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
    ~Error() { clear(); }

    xrl_error** out()
    {
        clear();
        return &error;
    }
    bool failed() const { return error != nullptr; }
    std::string message() const { return error && error->message ? std::string(error->message) : std::string(); }
    void clear()
    {
        if (error)
            xrl_error_free(error);
        error = nullptr;
    }

private:
    xrl_error* error = nullptr;
};

struct CrystalFree {
    void operator()(Crystal_Struct* c) const
    {
        if (c)
            Crystal_Free(c);
    }
};
using Crystal = std::unique_ptr<Crystal_Struct, CrystalFree>;

// A copy of the crystal of xraylib's list with the given cell and its volume
// recomputed from it, or null when xraylib lacks the crystal. The volume is
// 0 or not finite for a degenerate cell: the caller checks it.
Crystal copyWithCell(const char* name, const Cell& cell);

// xraylib's spacing of the copy's planes (h k l); for indices beyond 46340,
// whose squares leave the range of int, the metric of the same cell. NaN
// when xraylib reports an error.
double spacing(Crystal_Struct* copy, int h, int k, int l);

}
