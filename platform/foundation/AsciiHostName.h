#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The host name a request can be sent to: an ASCII name as it is, an international one in its
// ASCII form ("例子.测试" is "xn--fsqu00a.xn--0zwm56d") as UTS #46 gives it under the rules of
// IDNA2008 that libcurl's own conversion keeps (nontransitional, the bidirectional and joiner
// rules checked); nothing when the name has no such form. libcurl converts a name itself
// only in a UTF-8 locale, and the app runs in the C one.
//
// Nothing either, as browsers refuse it, when the name or its ASCII form holds a character no
// host name may hold: a control, a space, DEL or one of # % / : < > ? @ [ \ ] ^ | (the URL
// standard's forbidden domain code points). The conversion maps full-width and compatibility
// characters to ASCII ones ("＠" to "@", "：" to ":", "˚" to a space), so a name libcurl
// took whole would otherwise come out spelling the delimiters of a URL. An IPv6 address in
// brackets, as libcurl gives one, is no name and is given back as it is.
std::optional<std::string> asciiHostName(std::string_view name);

}  // namespace platform
