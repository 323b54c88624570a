// The desktop's driver of a shape.
#include "app/Shape.h"

namespace loomline::app {

int RunShape(Shape& shape) {
    if (const int status = shape.Start(); status != 0) return status;
    while (shape.Frame()) {
    }
    return shape.Finish();
}

}  // namespace loomline::app
