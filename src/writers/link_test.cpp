// The settings of DOOR32.SYS and BBSDEV.DRP and what their lines take from LANG.
#include "writers/link.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Link, CommSettingInAnyCaseWithItsNumber)
{
	// A row with kind unset expects a refusal, and its handle is not looked at.
	struct {
		const char *value;
		link_kind kind;		// unset: refused
		std::uint32_t handle;
	} rows[] = {
		{"local", link_kind::local, 0},
		{"LOCAL", link_kind::local, 0},
		{"Stdio", link_kind::stdio, 0},
		{"socket:7", link_kind::socket, 7},
		{"SOCKET:0007", link_kind::socket, 7},
		{"serial:1", link_kind::serial, 1},
		{"socket:0", link_kind::socket, 0},
		{"socket:999999999", link_kind::socket, 999999999},
		{"socket:1234567890", link_kind::unset, 0},	// ten digits
		{"socket:", link_kind::unset, 0},
		{"socket", link_kind::unset, 0},
		{"socket:-7", link_kind::unset, 0},
		{"socket: 7", link_kind::unset, 0},
		{"socket:7 ", link_kind::unset, 0},
		{"socket:7x", link_kind::unset, 0},
		{"local:1", link_kind::unset, 0},
		{"local ", link_kind::unset, 0},
		{"telnet:7", link_kind::unset, 0},
		{"COM1", link_kind::unset, 0},
		{"serial", link_kind::unset, 0},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.value);
		// A start value that no accepted row yields, so a refused text that wrote to `l`, even in
		// part, would show in the checks below.
		comm_link l{link_kind::stdio, 42};
		EXPECT_EQ(read_comm(r.value, l), r.kind != link_kind::unset);
		if (r.kind == link_kind::unset) {
			EXPECT_EQ(l.kind, link_kind::stdio);	// left as it was
			EXPECT_EQ(l.handle, 42u);
		} else {
			EXPECT_EQ(l.kind, r.kind);
			EXPECT_EQ(l.handle, r.handle);
		}
	}
}

TEST(Link, EncodingAndBbsid)
{
	for (const char *v : {"IBM437", "ibm437", "UTF-8", "utf-8", "Utf-8"}) {
		bool utf8 = false;
		EXPECT_TRUE(read_encoding(v, utf8)) << v;
		// The accepted names differ in their first letter, which is enough to derive the expected
		// flag without a table.
		EXPECT_EQ(utf8, v[0] == 'U' || v[0] == 'u') << v;
	}
	for (const char *v : {"UTF8", "CP437", "IBM437 ", "latin1", "UTF-16"}) {
		// Starts true, so that a refusal which cleared the flag would be caught.
		bool utf8 = true;
		EXPECT_FALSE(read_encoding(v, utf8)) << v;
		EXPECT_TRUE(utf8) << v;
	}
	EXPECT_TRUE(usable_bbsid("WWIV 5"));
	// 60 is the longest length taken; 61 is refused below.
	EXPECT_TRUE(usable_bbsid(std::string(60, 'x')));
	// The tilde and the blank are the two ends of the accepted range, and both belong to it.
	EXPECT_TRUE(usable_bbsid("~ !"));
	EXPECT_FALSE(usable_bbsid(std::string(61, 'x')));
	EXPECT_FALSE(usable_bbsid(""));
	EXPECT_FALSE(usable_bbsid("WWIV\t5"));
	// 0x7f is the first code past the tilde. The bytes above 127 in the next check fail whether
	// char is signed (below the blank) or unsigned (above the tilde).
	EXPECT_FALSE(usable_bbsid("WWIV\x7f"));
	EXPECT_FALSE(usable_bbsid("ENiGMA\xc2\xbd"));
}

TEST(Link, LanguageTagFromLang)
{
	// The refused rows stop at different places: "C" has no lower-case letter at all, "deut_DE"
	// has too many, "de_D" has no full region, and "de_DEU" passes the region but has a letter
	// left over.
	struct {
		const char *lang, *tag;
	} rows[] = {
		{"de_DE.UTF-8", "de-DE"},
		{"es", "es"},
		{"ast_ES", "ast-ES"},
		{"ca_ES@valencia", "ca-ES"},
		{"de.UTF-8", "de"},
		{"sr@latin", "sr"},
		{"en_US", "en-US"},
		{nullptr, "en-US"},
		{"", "en-US"},
		{"C", "en-US"},
		{"C.UTF-8", "en-US"},
		{"POSIX", "en-US"},
		{"d", "en-US"},
		{"deut_DE", "en-US"},
		{"DE_de", "en-US"},
		{"de_de", "en-US"},
		{"de_DEU", "en-US"},
		{"de-DE", "en-US"},
		{"de_D", "en-US"},
		{"de_", "en-US"},
		{"de_DE UTF-8", "en-US"},
	};
	for (const auto &r : rows) {
		// Left unset on purpose of the signature: the function must end the tag itself, and for a
		// refused text it returns a literal instead of this buffer.
		char tag[7];
		EXPECT_STREQ(lang_tag(r.lang, tag), r.tag) << (r.lang ? r.lang : "(unset)");
	}
}

} // namespace
