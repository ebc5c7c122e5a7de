#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace appserver {

// The fields of one request: those of the query, then those of a form-encoded body. The
// first field of a name counts; later ones of the same name are ignored.
class FormFields {
 public:
  FormFields() = default;
  // Decodes "a=1&b=%E4%BD%A0+x": "+" is a blank, "%XY" a byte; a broken escape stays as is.
  static FormFields parse(std::string_view text);

  // Adds the pairs of `text` that are not held yet.
  void merge(std::string_view text);
  void set(const std::string& name, std::string value) { fields_[name] = std::move(value); }

  std::optional<std::string> get(const std::string& name) const;
  bool has(const std::string& name) const { return fields_.count(name) != 0; }
  const std::map<std::string, std::string>& all() const { return fields_; }

 private:
  std::map<std::string, std::string> fields_;
};

}  // namespace appserver
