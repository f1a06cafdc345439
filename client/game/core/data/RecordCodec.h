#pragma once
// One field list serves both directions of a fixed little-endian record: the record's
// fields are visited in wire order with a RecordReader (bytes -> fields) or a RecordWriter
// (fields -> bytes). Byte arrays are carried as they are, so spans nobody reads survive a
// decode and encode unchanged.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "game/core/data/ItemData.h"

class RecordReader {
public:
  explicit RecordReader(const uint8_t* bytes) : bytes_(bytes) {}

  template <class T>
    requires std::is_integral_v<T>
  void operator()(T& value) {
    std::make_unsigned_t<T> v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      v = static_cast<decltype(v)>(v | (static_cast<decltype(v)>(bytes_[at_ + i]) << (8 * i)));
    value = static_cast<T>(v);
    at_ += sizeof(T);
  }
  template <class T, size_t N>
  void operator()(T (&values)[N]) {
    for (T& v : values) (*this)(v);
  }
  void operator()(ItemData& item) {
    item = DecodeItemData(bytes_ + at_);
    at_ += kItemDataSize;
  }
  // Nested records bring their own field list.
  template <class Record>
    requires std::is_class_v<Record>
  void operator()(Record& record) {
    VisitFields(*this, record);
  }

  size_t Position() const { return at_; }

private:
  const uint8_t* bytes_;
  size_t at_ = 0;
};

class RecordWriter {
public:
  explicit RecordWriter(uint8_t* bytes) : bytes_(bytes) {}

  template <class T>
    requires std::is_integral_v<T>
  void operator()(const T& value) {
    const auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes_[at_ + i] = static_cast<uint8_t>(v >> (8 * i));
    at_ += sizeof(T);
  }
  template <class T, size_t N>
  void operator()(const T (&values)[N]) {
    for (const T& v : values) (*this)(v);
  }
  void operator()(const ItemData& item) {
    EncodeItemData(item, bytes_ + at_);
    at_ += kItemDataSize;
  }
  template <class Record>
    requires std::is_class_v<Record>
  void operator()(const Record& record) {
    VisitFields(*this, record);
  }

  size_t Position() const { return at_; }

private:
  uint8_t* bytes_;
  size_t at_ = 0;
};

// A whole record from its wire bytes, and back.
template <class Record>
Record DecodeRecord(const uint8_t* bytes) {
  Record record;
  RecordReader{bytes}(record);
  return record;
}

template <class Record>
void EncodeRecord(const Record& record, uint8_t* bytes) {
  RecordWriter{bytes}(record);
}
