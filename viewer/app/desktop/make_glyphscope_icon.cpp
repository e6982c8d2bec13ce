// Build-time program: writes Glyphscope's own image "Glyphscope" as the PNG
// that desktops show for the program.
//
//   make_glyphscope_icon OUTPUT.png
#include <QImage>
#include <QString>

#include <cstdio>

#include "glyphwright/viewer/app/named_images.hpp"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_glyphscope_icon OUTPUT.png\n");
        return 2;
    }
    const QImage icon = gw::viewer::namedImage(QStringLiteral("Glyphscope"));
    if (icon.isNull() || !icon.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_glyphscope_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
