#pragma once

#include <QImage>
#include <vector>

namespace gw::editor {

// The image reduced by 2^shift on both axes (shift 1 to 4): each pixel is the
// rounded average of a 2^shift by 2^shift block of premultiplied pixels; the
// blocks along the right and bottom edges average the pixels they hold. The
// source is a 32-bit premultiplied (or opaque) format; the result has it too.
QImage reduceByBlocks(const QImage& source, int shift);

// The reductions of one image by powers of two, each made on first use from
// the largest one already made, and kept until the image changes. Zooming
// between reduced scales then costs no reduction, and a first reduction reads
// the image once.
class ReductionLevels {
public:
    // The image reduced by 2^level (level 0: the image itself, in a 32-bit
    // premultiplied format). A null image gives a null image.
    const QImage& level(const QImage& image, int level);

private:
    qint64 key_ = 0;
    std::vector<QImage> levels_;
};

}  // namespace gw::editor
