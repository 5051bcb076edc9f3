// A step of the build: writes the artwork's PNG pictures out as a C++ source
// of premultiplied ARGB32 pixels, so that the program shows its window icon
// and splash logo at start without decoding a picture or looking through the
// image plugins.
//
//   art_pixels OUTPUT.cpp NAME=PICTURE.png...
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: art_pixels OUTPUT.cpp NAME=PICTURE.png...\n");
    return 2;
  }
  QString out;
  QTextStream text(&out);
  text << "// Written by the build from assets/art; do not edit.\n"
          "#include \"ui/app/art_pixels.h\"\n\n"
          "namespace pexo::ui {\nnamespace {\n\n";
  QStringList entries;
  for (int i = 2; i < argc; ++i) {
    const QString argument = QString::fromLocal8Bit(argv[i]);
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    const QString name = argument.left(equals), path = argument.mid(equals + 1);
    const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (equals <= 0 || picture.isNull()) {
      std::fprintf(stderr, "art_pixels: cannot read %s\n", argv[i]);
      return 1;
    }
    text << "const std::uint32_t kPixels" << i << "[] = {";
    for (int y = 0; y < picture.height(); ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
      for (int x = 0; x < picture.width(); ++x) {
        if ((y * picture.width() + x) % 8 == 0) text << "\n   ";
        text << " 0x" << QString::number(row[x], 16).rightJustified(8, QLatin1Char('0')) << "u,";
      }
    }
    text << "\n};\n\n";
    entries << QStringLiteral("    {\"%1\", %2, %3, kPixels%4},\n")
                   .arg(name)
                   .arg(picture.width())
                   .arg(picture.height())
                   .arg(i);
  }
  text << "}  // namespace\n\nconst std::vector<ArtPixels>& ArtPictures() {\n"
          "  static const std::vector<ArtPixels> pictures = {\n"
       << entries.join(QString()) << "  };\n  return pictures;\n}\n\n}  // namespace pexo::ui\n";
  text.flush();

  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out.toUtf8()) != out.toUtf8().size()) {
    std::fprintf(stderr, "art_pixels: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
