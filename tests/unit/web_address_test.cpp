#include "web_address.h"
#include "user_request.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvix {
namespace {

WebAddress Home() { return *ParseWebAddress("https://www.tarvix.org/cn/ad/ad_tarvix.htm"); }

NavigationVerdict TopLevelByPage(std::string_view target) { return DecideNavigation(Home(), target, true, false); }
NavigationVerdict TopLevelByUser(std::string_view target) { return DecideNavigation(Home(), target, true, true); }

TEST(WebAddress, PlainAddressesComeOutInOnePlainForm) {
    const auto address = ParseWebAddress("HTTPS://WWW.Tarvix.ORG/cn/ad/Ad_Tarvix.htm?x=1#top");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->scheme, "https");
    EXPECT_EQ(address->host, "www.tarvix.org");
    EXPECT_EQ(address->port, 443);
    EXPECT_EQ(address->rest, "/cn/ad/Ad_Tarvix.htm?x=1#top");  // paths keep their case
    EXPECT_EQ(address->Text(), "https://www.tarvix.org/cn/ad/Ad_Tarvix.htm?x=1#top");

    EXPECT_EQ(ParseWebAddress("http://localhost:8080")->Text(), "http://localhost:8080/");
    EXPECT_EQ(ParseWebAddress("https://a.example:443/x")->Text(), "https://a.example/x");
    EXPECT_EQ(ParseWebAddress("http://a.example:443/x")->Text(), "http://a.example:443/x");
    EXPECT_EQ(ParseWebAddress("https://a.example?q")->Text(), "https://a.example/?q");
    EXPECT_EQ(ParseWebAddress("http://127.0.0.1:9/cn/ad/ad_tarvix.htm")->port, 9);
}

TEST(WebAddress, OnlyHttpAndHttpsAreAddresses) {
    for (const char* text : {"file:///C:/Windows/win.ini", "file://server/share/x.htm", "javascript:alert(1)",
                             "javascript://www.tarvix.org/%0aalert(1)", "res://ieframe.dll/navcancl.htm",
                             "mk:@MSITStore:C:/x.chm::/a.htm", "about:blank", "ftp://www.tarvix.org/",
                             "vbscript:msgbox(1)", "data:text/html,<b>x</b>", "ms-its:x.chm::/a.htm",
                             "shell:startup", "hxxps://www.tarvix.org/", "https:www.tarvix.org/x",
                             "https:/www.tarvix.org/x", "//www.tarvix.org/x", "www.tarvix.org/x", ""})
        EXPECT_FALSE(ParseWebAddress(text)) << text;
}

TEST(WebAddress, UserNamesAndEscapesInTheHostAreRefused) {
    for (const char* text : {"https://www.tarvix.org@evil.example/", "https://user:pass@www.tarvix.org/",
                             "https://@www.tarvix.org/", "https://www.tarvix.org%40evil.example/",
                             "https://www%2etarvix%2eorg/", "https://%77ww.tarvix.org/",
                             "https://www.tarvix.org\\@evil.example/", "https://evil.example\\www.tarvix.org/",
                             "https://[::1]/", "https://[::ffff:127.0.0.1]:443/"})
        EXPECT_FALSE(ParseWebAddress(text)) << text;
    // An @ after the host is part of the path and leaves the host alone.
    EXPECT_EQ(ParseWebAddress("https://www.tarvix.org/@evil.example")->host, "www.tarvix.org");
}

TEST(WebAddress, HostsMustBePlainAsciiNames) {
    for (const char* text : {"https://xn--tarvx-4ib.org/", "https://www.XN--80ak6aa92e.com/",
                             "https://www.t\xD0\xB0rvix.org/", "https://www.tarvix.org./", "https://.tarvix.org/",
                             "https://www..tarvix.org/", "https://-tarvix.org/", "https://tarvix-.org/",
                             "https://tar_vix.org/", "https://tar vix.org/", "https://:443/", "https:///x"})
        EXPECT_FALSE(ParseWebAddress(text)) << text;
    const std::string label63(63, 'a');
    EXPECT_TRUE(ParseWebAddress("https://" + label63 + ".example/"));
    EXPECT_FALSE(ParseWebAddress("https://" + label63 + "a.example/"));
}

TEST(WebAddress, NumericHostsOnlyAsFourPlainDecimals) {
    EXPECT_EQ(ParseWebAddress("http://127.0.0.1/")->host, "127.0.0.1");
    EXPECT_TRUE(ParseWebAddress("https://3com.example/"));
    for (const char* text : {"http://2130706433/", "http://0x7f000001/", "http://0x7f.0.0.1/", "http://0177.0.0.1/",
                             "http://127.1/", "http://127.0.0.1.5/", "http://256.0.0.1/", "http://1.2.3.04/",
                             "http://evil.0x1/", "http://www.tarvix.123/"})
        EXPECT_FALSE(ParseWebAddress(text)) << text;
}

TEST(WebAddress, PortsArePlainNumbersInRange) {
    EXPECT_EQ(ParseWebAddress("https://a.example:65535/")->port, 65535);
    for (const char* text : {"https://a.example:0/", "https://a.example:65536/", "https://a.example:/",
                             "https://a.example:44 3/", "https://a.example:+443/", "https://a.example:443:80/",
                             "https://a.example:123456/", "https://a.example:0x1bb/"})
        EXPECT_FALSE(ParseWebAddress(text)) << text;
}

TEST(WebAddress, PathsHoldOnlyAddressCharactersAndWholeEscapes) {
    EXPECT_EQ(ParseWebAddress("https://a.example/a%20b/%E4%B8%AD?q=%2F")->rest, "/a%20b/%E4%B8%AD?q=%2F");
    for (const char* text : {"https://a.example/a b", "https://a.example/\"x\"", "https://a.example/<x>",
                             "https://a.example/a\\b", "https://a.example/%", "https://a.example/%4",
                             "https://a.example/%zz", "https://a.example/%4z", "https://a.example/\t", "https://a.example/\n",
                             "https://a.example/\xE4\xB8\xAD", "https://a.example/`x`", "https://a.example/{x}",
                             "https://a.example/^", "https://a.example/|"})
        EXPECT_FALSE(ParseWebAddress(text)) << text;
}

TEST(WebAddress, VeryLongAddressesAreRefusedWithoutHarm) {
    const std::string head = "https://a.example/";
    EXPECT_TRUE(ParseWebAddress(head + std::string(kMaxWebAddressLength - head.size(), 'x')));
    EXPECT_FALSE(ParseWebAddress(head + std::string(kMaxWebAddressLength - head.size() + 1, 'x')));
    EXPECT_FALSE(ParseWebAddress("https://" + std::string(1 << 20, 'a') + ".example/"));
    // The plain form adds the "/" before a query; it must still fit.
    const std::string query = "https://a.example?";
    EXPECT_FALSE(ParseWebAddress(query + std::string(kMaxWebAddressLength - query.size(), 'x')));
    std::string manyLabels = "https://";
    for (int i = 0; i < 200; ++i) manyLabels += "a.";
    EXPECT_FALSE(ParseWebAddress(manyLabels + "example/"));  // over 253 characters of host
}

TEST(AdPageAddress, TheMakersPageIsHttpsOnTheSamePath) {
    const auto address = ChooseAdPageAddress(nullptr);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->scheme, "https");
    EXPECT_EQ(address->rest, "/cn/ad/ad_tarvix.htm");
    EXPECT_EQ(ChooseAdPageAddress("")->Text(), address->Text());
}

TEST(AdPageAddress, TheTestVariableTakesHttpsAnywhereAndHttpOnlyOnThisMachine) {
    EXPECT_EQ(ChooseAdPageAddress("https://localhost:8443/cn/ad/ad_tarvix.htm")->port, 8443);
    EXPECT_TRUE(ChooseAdPageAddress("https://ads.example/x"));
    EXPECT_TRUE(ChooseAdPageAddress("http://127.0.0.1:9/cn/ad/ad_tarvix.htm"));
    EXPECT_TRUE(ChooseAdPageAddress("HTTP://LocalHost:80/x"));
    for (const char* text : {"http://www.tarvix.org/cn/ad/ad_tarvix.htm", "http://127.0.0.2/", "http://127.1/",
                             "http://localhost.evil.example/", "http://localhost@evil.example/",
                             "http://evil.example/localhost", "http://0x7f000001/", "http://[::1]/",
                             "file:///C:/ad.htm", "javascript:1", "localhost", "not an address"})
        EXPECT_FALSE(ChooseAdPageAddress(text)) << text;
}

TEST(Redirect, TargetsResolveAgainstThePageTheyCameFrom) {
    const WebAddress from = *ParseWebAddress("https://www.tarvix.org:8443/cn/ad/ad_tarvix.htm?a=1#f");
    EXPECT_EQ(ResolveRedirect(from, "https://cdn.example/x")->Text(), "https://cdn.example/x");
    EXPECT_EQ(ResolveRedirect(from, "//cdn.example/x")->Text(), "https://cdn.example/x");
    EXPECT_EQ(ResolveRedirect(from, "/other.htm")->Text(), "https://www.tarvix.org:8443/other.htm");
    EXPECT_EQ(ResolveRedirect(from, "new.htm")->Text(), "https://www.tarvix.org:8443/cn/ad/new.htm");
    EXPECT_EQ(ResolveRedirect(from, "?b=2")->Text(), "https://www.tarvix.org:8443/cn/ad/ad_tarvix.htm?b=2");
    EXPECT_EQ(ResolveRedirect(from, "#g")->Text(), "https://www.tarvix.org:8443/cn/ad/ad_tarvix.htm?a=1#g");
    EXPECT_EQ(ResolveRedirect(from, "http://www.tarvix.org/x")->scheme, "http");
    for (const char* text : {"", "file:///C:/x", "javascript:alert(1)", "https://user@evil.example/", " /x",
                             "https:///x"})
        EXPECT_FALSE(ResolveRedirect(from, text)) << text;
}

TEST(Navigation, ThePanelStaysOnItsOwnSite) {
    EXPECT_EQ(TopLevelByPage("https://www.tarvix.org/cn/ad/other.htm"), NavigationVerdict::Stay);
    EXPECT_EQ(TopLevelByPage("HTTPS://WWW.TARVIX.ORG:443/x"), NavigationVerdict::Stay);
    EXPECT_EQ(DecideNavigation(Home(), "https://www.tarvix.org/frame.htm", false, false), NavigationVerdict::Stay);
    // Another scheme or port on the same host is another site.
    for (const char* text : {"http://www.tarvix.org/cn/ad/ad_tarvix.htm", "http://www.tarvix.org:443/",
                             "https://www.tarvix.org:8443/",
                             "https://tarvix.org/", "https://www.tarvix.org.evil.example/",
                             "https://www.tarvix.org@evil.example/", "https://evil.example/www.tarvix.org"}) {
        EXPECT_NE(TopLevelByPage(text), NavigationVerdict::Stay) << text;
        EXPECT_NE(TopLevelByUser(text), NavigationVerdict::Stay) << text;
    }
}

TEST(Navigation, OtherSitesGoOutsideOnlyWhenTheUserAsked) {
    EXPECT_EQ(TopLevelByUser("https://shop.example/item?id=3"), NavigationVerdict::OpenOutside);
    EXPECT_EQ(TopLevelByUser("http://shop.example/"), NavigationVerdict::OpenOutside);
    EXPECT_EQ(TopLevelByPage("https://shop.example/"), NavigationVerdict::Refuse);
    // A frame of the page never sends the user anywhere.
    EXPECT_EQ(DecideNavigation(Home(), "https://shop.example/", false, true), NavigationVerdict::Refuse);
}

TEST(Navigation, OtherSchemesAndTrickAddressesAreRefusedEvenWhenClicked) {
    for (const char* text : {"file:///C:/Windows/System32/calc.exe", "javascript:location='https://x.example'",
                             "res://ieframe.dll/dnserror.htm", "mk:@MSITStore:x.chm::/a.htm", "about:blank",
                             "https://xn--tarvx-4ib.org/", "https://www.tarvix.org@evil.example/",
                             "http://0x7f000001/", "https://a.example/\" --new-window \"file:///C:/"}) {
        EXPECT_EQ(TopLevelByUser(text), NavigationVerdict::Refuse) << text;
        EXPECT_EQ(DecideNewWindow(text, true), NavigationVerdict::Refuse) << text;
    }
}

TEST(Navigation, NewWindowsNeverOpenInThePanel) {
    EXPECT_EQ(DecideNewWindow("https://www.tarvix.org/cn/ad/more.htm", false), NavigationVerdict::Refuse);
    EXPECT_EQ(DecideNewWindow("https://www.tarvix.org/cn/ad/more.htm", true), NavigationVerdict::OpenOutside);
    EXPECT_EQ(DecideNewWindow("https://shop.example/", false), NavigationVerdict::Refuse);
    EXPECT_EQ(DecideNewWindow("", true), NavigationVerdict::Refuse);
}

TEST(UserRequest, OneInputAllowsOneRequestForAMoment) {
    UserRequestGate gate;
    EXPECT_FALSE(gate.Take(5000)) << "no input yet";
    gate.NoteInput(10000);
    EXPECT_TRUE(gate.Take(10000 + UserRequestGate::kWindowMs));
    EXPECT_FALSE(gate.Take(10000 + UserRequestGate::kWindowMs)) << "used up";
    gate.NoteInput(20000);
    EXPECT_FALSE(gate.Take(20000 + UserRequestGate::kWindowMs + 1)) << "too late";
    EXPECT_FALSE(gate.Take(20001)) << "a late take still uses it up";
    gate.NoteInput(30000);
    EXPECT_FALSE(gate.Take(29999)) << "a clock that went back";
}

}  // namespace
}  // namespace tarvix
