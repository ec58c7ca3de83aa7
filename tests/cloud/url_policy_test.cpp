// The URL policy: which addresses and redirects pass, and the sentence a
// refusal gives.
#include <gtest/gtest.h>

#include "cloud/url_policy.h"

namespace modelyne::cloud {
namespace {

constexpr std::string_view kMalformed = "The address is not an absolute URL such as https://host/path.";
constexpr std::string_view kScheme = "Only https and http addresses are allowed.";
constexpr std::string_view kPlainHttp =
    "Plain http is allowed only to 127.0.0.1, ::1 and localhost; use https for other hosts.";
constexpr std::string_view kCredentials =
    "An address must not carry a user name or password; give the API key in MODELYNE_AI_API_KEY instead.";
constexpr std::string_view kTooMany = "At most 3 redirects are followed for one request.";
constexpr std::string_view kDowngrade = "A redirect from https to http is not allowed.";

// Address, expected refusal (empty: allowed).
struct UrlCase {
  const char* url;
  std::string_view refusal;
};
constexpr UrlCase kUrlCases[] = {
    {"https://api.example.com/v1", ""},
    {"HTTPS://API.EXAMPLE.COM/v1", ""},
    {"https://203.0.113.9:8443/v1", ""},
    {"http://127.0.0.1:8080/v1", ""},
    {"http://localhost:11434/v1", ""},
    {"http://LocalHost/v1", ""},
    {"http://[::1]:8000/v1", ""},
    {"http://api.example.com/v1", kPlainHttp},
    {"http://127.0.0.2/v1", kPlainHttp},
    {"http://10.0.0.5:8080/v1", kPlainHttp},
    {"http://localhost.example.com/v1", kPlainHttp},
    {"http://[::2]/v1", kPlainHttp},
    {"ftp://127.0.0.1/v1", kScheme},
    {"file:///etc/passwd", kScheme},
    {"gopher://localhost/", kScheme},
    {"ws://127.0.0.1:8080/", kScheme},
    {"https://user:secret@api.example.com/v1", kCredentials},
    {"https://user@api.example.com/v1", kCredentials},
    {"http://:secret@127.0.0.1/v1", kCredentials},
    {"api.example.com/v1", kMalformed},
    {"", kMalformed},
    {"https://", kMalformed},
    {"not a url at all", kMalformed},
};

TEST(UrlPolicy, AddressesTable) {
  for (const UrlCase& c : kUrlCases) {
    const UrlVerdict v = CheckUrl(c.url);
    EXPECT_EQ(v.reason, c.refusal) << c.url;
    EXPECT_EQ(v.allowed(), c.refusal.empty()) << c.url;
    EXPECT_EQ(v.url.empty(), !v.allowed()) << c.url;
  }
}

// From, Location, redirects already followed, expected refusal, expected target.
struct RedirectCase {
  const char* from;
  const char* location;
  int sofar;
  std::string_view refusal;
  const char* target;
};
constexpr RedirectCase kRedirectCases[] = {
    {"https://a.example.com/v1/x", "https://b.example.com/y", 0, "", "https://b.example.com/y"},
    {"https://a.example.com/v1/x", "/v2/x", 2, "", "https://a.example.com/v2/x"},
    {"http://127.0.0.1:8080/v1/x", "y", 0, "", "http://127.0.0.1:8080/v1/y"},
    {"http://127.0.0.1:8080/v1/x", "http://localhost:9090/z", 1, "", "http://localhost:9090/z"},
    {"http://127.0.0.1:8080/v1/x", "https://a.example.com/z", 0, "", "https://a.example.com/z"},
    {"https://a.example.com/v1/x", "/v2/x", 3, kTooMany, ""},
    {"https://a.example.com/v1/x", "http://a.example.com/x", 0, kPlainHttp, ""},
    {"https://localhost/v1/x", "http://localhost/x", 0, kDowngrade, ""},
    {"http://127.0.0.1/v1/x", "http://evil.example.com/x", 0, kPlainHttp, ""},
    {"http://127.0.0.1/v1/x", "ftp://127.0.0.1/x", 0, kScheme, ""},
    {"https://a.example.com/v1/x", "https://u:p@a.example.com/x", 0, kCredentials, ""},
};

TEST(UrlPolicy, RedirectsTable) {
  for (const RedirectCase& c : kRedirectCases) {
    const UrlVerdict v = CheckRedirect(c.from, c.location, c.sofar);
    EXPECT_EQ(v.reason, c.refusal) << c.from << " -> " << c.location;
    EXPECT_EQ(v.url, c.target) << c.from << " -> " << c.location;
  }
}

}  // namespace
}  // namespace modelyne::cloud
