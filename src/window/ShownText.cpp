/*
 * Both directions go through the locale's 8-bit encoding using QString's local conversions.
 */
#include "ShownText.h"

QString ShownText(const std::string& bytes) {
  return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string TypedBytes(const QString& text) { return text.toLocal8Bit().toStdString(); }
